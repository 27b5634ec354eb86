-- A small query that ships as the sample of the format designer's test print: the nine Senior
-- gymnasts of the sample competition over two competitions of a league, each gymnast's best mark
-- per apparatus counted. The places are worked out by the program's own ranking when the file is
-- built.

UPDATE [Dades] SET [Titol] = 'Lliga Sènior 2026';

INSERT INTO [Competicio] ([Competicio], [Lloc], [Data], [Path], [Id_Compe]) VALUES
  ('Trofeu de Primavera', 'Reus', '14/03/2026', 'Trofeu de Primavera.mdb', 1),
  ('Trofeu de Tardor', 'Lleida', '17/10/2026', 'Trofeu de Tardor.mdb', 2);

INSERT INTO [Notes] ([cognoms], [Licencia], [Categoria], [Club], [Fed], [Conjunt], [Competicio], [Id_Compe], [Exclou],
  [Corda], [Aro], [Pilota], [Masses], [Cinta], [Mans], [Total]) VALUES
  ('PUIG SOLER, Laia', 24001, 'Senior', 'Club Rítmica Mediterrània', 'CRM', 0, 'Trofeu de Primavera', 1, 0, '13.600', '12.950', '12.200', '15.150', '12.650', '13.900', ' 80.450'),
  ('PUIG SOLER, Laia', 24001, 'Senior', 'Club Rítmica Mediterrània', 'CRM', 0, 'Trofeu de Tardor', 2, 0, '14.650', '13.250', '13.200', '13.450', '14.400', '12.150', ' 81.100'),
  ('MARTÍ VIDAL, Núria', 24002, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', 0, 'Trofeu de Primavera', 1, 0, '11.600', '13.600', '14.850', '14.850', '12.800', '13.850', ' 81.550'),
  ('MARTÍ VIDAL, Núria', 24002, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', 0, 'Trofeu de Tardor', 2, 0, '14.150', '14.050', '13.650', '14.550', '14.650', '13.950', ' 85.000'),
  ('FERRER ROCA, Clara', 24003, 'Senior', 'Club Esportiu Delta', 'CED', 0, 'Trofeu de Primavera', 1, 0, '13.300', '16.050', '13.600', '14.800', '11.950', '12.150', ' 81.850'),
  ('FERRER ROCA, Clara', 24003, 'Senior', 'Club Esportiu Delta', 'CED', 0, 'Trofeu de Tardor', 2, 0, '15.150', '13.750', '12.800', '15.950', '12.050', '13.400', ' 83.100'),
  ('SERRA PONS, Júlia', 24004, 'Senior', 'Club Rítmica Mediterrània', 'CRM', 0, 'Trofeu de Primavera', 1, 0, '15.750', '15.400', '14.450', '15.350', '11.200', '14.500', ' 86.650'),
  ('SERRA PONS, Júlia', 24004, 'Senior', 'Club Rítmica Mediterrània', 'CRM', 0, 'Trofeu de Tardor', 2, 0, '13.100', '13.950', '13.200', '15.300', '15.150', '14.400', ' 85.100'),
  ('VILA CASAS, Marta', 24005, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', 0, 'Trofeu de Primavera', 1, 0, '13.200', '13.950', '14.700', '15.100', '16.550', '13.000', ' 86.500'),
  ('VILA CASAS, Marta', 24005, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', 0, 'Trofeu de Tardor', 2, 0, '13.250', '13.550', '12.450', '16.400', '15.500', '14.400', ' 85.550'),
  ('ROVIRA FONT, Aina', 24006, 'Senior', 'Club Esportiu Delta', 'CED', 0, 'Trofeu de Primavera', 1, 0, '14.300', '12.500', '14.700', '15.000', '11.950', '13.200', ' 81.650'),
  ('ROVIRA FONT, Aina', 24006, 'Senior', 'Club Esportiu Delta', 'CED', 0, 'Trofeu de Tardor', 2, 0, '14.200', '14.550', '12.750', '14.750', '13.700', '13.450', ' 83.400'),
  ('MASSÓ COLL, Irene', 24007, 'Senior', 'Club Rítmica Mediterrània', 'CRM', 0, 'Trofeu de Primavera', 1, 0, '11.900', '15.550', '14.550', '13.300', '13.550', '14.450', ' 83.300'),
  ('MASSÓ COLL, Irene', 24007, 'Senior', 'Club Rítmica Mediterrània', 'CRM', 0, 'Trofeu de Tardor', 2, 0, '12.800', '14.400', '13.600', '13.050', '11.750', '16.900', ' 82.500'),
  ('BOSCH PLA, Carla', 24008, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', 0, 'Trofeu de Primavera', 1, 0, '15.600', '14.150', '16.500', '13.750', '11.800', '14.450', ' 86.250'),
  ('BOSCH PLA, Carla', 24008, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', 0, 'Trofeu de Tardor', 2, 0, '12.200', '11.550', '13.100', '15.900', '12.750', '13.050', ' 78.550'),
  ('SALA RIBAS, Emma', 24009, 'Senior', 'Club Esportiu Delta', 'CED', 0, 'Trofeu de Primavera', 1, 0, '13.750', '15.900', '12.500', '12.700', '13.350', '14.650', ' 82.850'),
  ('SALA RIBAS, Emma', 24009, 'Senior', 'Club Esportiu Delta', 'CED', 0, 'Trofeu de Tardor', 2, 0, '13.600', '14.700', '14.100', '14.300', '13.450', '15.350', ' 85.500');

INSERT INTO [gim] ([Cognoms], [Licencia], [Categoria], [Club], [Fed], [Grup], [Conjunt], [NoEquip],
  [Corda], [Aro], [Pilota], [Masses], [Cinta], [Mans], [Total], [NumCom], [NumCor], [NumAro], [NumPil], [NumMas],
  [NumCin], [NumMan], [DCorda], [DAro], [DPilota], [DMasses], [DCinta], [DMans]) VALUES
  ('PUIG SOLER, Laia', 24001, 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0, '14.650', '13.250', '13.200', '15.150', '14.400', '13.900', ' 84.550', 2, 2, 2, 2, 2, 2, 2, '5.300', '4.050', '5.400', '6.800', '6.950', '5.200'),
  ('MARTÍ VIDAL, Núria', 24002, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0, '14.150', '14.050', '14.850', '14.850', '14.650', '13.950', ' 86.500', 2, 2, 2, 2, 2, 2, 2, '5.450', '5.550', '5.450', '6.650', '7.150', '4.750'),
  ('FERRER ROCA, Clara', 24003, 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0, '15.150', '16.050', '13.600', '15.950', '12.050', '13.400', ' 86.200', 2, 2, 2, 2, 2, 2, 2, '6.200', '6.800', '5.600', '6.550', '4.350', '6.250'),
  ('SERRA PONS, Júlia', 24004, 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0, '15.750', '15.400', '14.450', '15.350', '15.150', '14.500', ' 90.600', 2, 2, 2, 2, 2, 2, 2, '6.650', '7.350', '5.350', '7.050', '7.200', '6.550'),
  ('VILA CASAS, Marta', 24005, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0, '13.250', '13.950', '14.700', '16.400', '16.550', '14.400', ' 89.250', 2, 2, 2, 2, 2, 2, 2, '4.600', '5.500', '5.850', '7.300', '7.200', '7.250'),
  ('ROVIRA FONT, Aina', 24006, 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0, '14.300', '14.550', '14.700', '15.000', '13.700', '13.450', ' 85.700', 2, 2, 2, 2, 2, 2, 2, '6.600', '5.250', '5.500', '6.950', '6.100', '6.050'),
  ('MASSÓ COLL, Irene', 24007, 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0, '12.800', '15.550', '14.550', '13.300', '13.550', '16.900', ' 86.650', 2, 2, 2, 2, 2, 2, 2, '4.650', '7.000', '5.350', '5.050', '4.150', '7.450'),
  ('BOSCH PLA, Carla', 24008, 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0, '15.600', '14.150', '16.500', '15.900', '12.750', '14.450', ' 89.350', 2, 2, 2, 2, 2, 2, 2, '6.650', '5.700', '7.300', '7.400', '4.250', '5.250'),
  ('SALA RIBAS, Emma', 24009, 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0, '13.750', '15.900', '14.100', '14.300', '13.450', '15.350', ' 86.850', 2, 2, 2, 2, 2, 2, 2, '6.150', '6.450', '6.650', '5.400', '6.000', '6.250');
