-- A small competition that ships as the sample of the format designer's test print: nine Senior
-- gymnasts of three clubs with marks on every apparatus, one Senior group, coaches, a judges panel,
-- the order of passage with the judges' marks and its timetable. The places and the team results
-- are worked out by the program's own ranking when the file is built.

UPDATE [Dades] SET [Titol] = 'Trofeu de Primavera', [Lloc] = 'Reus', [Data] = '14/03/2026';

INSERT INTO [gim] ([Dorsal], [Cognoms], [Licencia], [Dataneix], [Categoria], [Club], [Fed], [Grup], [Conjunt], [NoEquip],
  [Corda], [Aro], [Pilota], [Masses], [Cinta], [Mans], [Total]) VALUES
  (100, 'PUIG SOLER, Laia', 24001, '2005-01-03', 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0, '14.100', '17.750', '15.600', '13.800', '14.800', '14.950', ' 91.000'),
  (101, 'MARTÍ VIDAL, Núria', 24002, '2005-02-05', 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0, '14.850', '13.950', '16.600', '17.200', '16.550', '15.050', ' 94.200'),
  (102, 'FERRER ROCA, Clara', 24003, '2005-03-07', 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0, '17.000', '15.200', '15.850', '14.200', '15.900', '14.850', ' 93.000'),
  (103, 'SERRA PONS, Júlia', 24004, '2005-04-09', 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0, '16.150', '14.550', '15.900', '13.150', '13.050', '15.250', ' 88.050'),
  (104, 'VILA CASAS, Marta', 24005, '2005-05-11', 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0, '14.600', '16.750', '15.400', '14.900', '15.500', '12.300', ' 89.450'),
  (105, 'ROVIRA FONT, Aina', 24006, '2005-06-13', 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0, '16.100', '14.950', '16.700', '15.250', '15.250', '15.450', ' 93.700'),
  (106, 'MASSÓ COLL, Irene', 24007, '2005-07-15', 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0, '15.500', '14.850', '15.250', '14.250', '15.950', '16.750', ' 92.550'),
  (107, 'BOSCH PLA, Carla', 24008, '2005-08-17', 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0, '13.050', '15.350', '15.100', '13.950', '16.050', '13.250', ' 86.750'),
  (108, 'SALA RIBAS, Emma', 24009, '2005-09-19', 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0, '15.200', '14.650', '13.450', '14.100', '13.700', '15.200', ' 86.300'),
  (109, 'CONJUNT SÈNIOR MEDITERRÀNIA', NULL, NULL, 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', -1, 0, NULL, NULL, '16.450', NULL, '15.800', NULL, ' 32.250');

INSERT INTO [Conjunts] ([Conjunt], [Nom], [Licencia], [Categoria], [ApaPil], [ApaCin]) VALUES
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'ROCA ESTEVE, Paula', '24101', 'Senior', -1, -1),
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'COMAS BRU, Jana', '24102', 'Senior', -1, -1),
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'NOGUÉ SALA, Mar', '24103', 'Senior', -1, -1),
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'TORRAS PUJOL, Sara', '24104', 'Senior', -1, -1),
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'BADIA GRAU, Nora', '24105', 'Senior', -1, -1);

INSERT INTO [Rot] ([Num], [Aparell], [Nom], [Club], [Categoria], [Grup], [Conjunt], [Subdivisio], [Rotacio], [OrdrePas],
  [D1], [D2], [E1], [E2], [E3], [E4], [TOTALD], [TOTALD1], [TOTALD2], [TOTALA], [TOTALE], [PANAL], [TOTAL], [Control],
  [NumCon], [NoPuntuar]) VALUES
  (100, 1, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 1, 1, '03.487', '02.308', '09.058', '09.096', '07.420', '07.914', '5.750', '3.487', '2.308', '0', '8.350', '0', '14.100', 1, 1, 0),
  (100, 2, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 2, 2, '05.461', '03.279', '08.722', '09.345', '09.243', '09.010', '8.700', '5.461', '3.279', '0', '9.050', '0', '17.750', 1, 2, 0),
  (100, 3, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 3, 3, '05.402', '02.806', '07.982', '07.010', '07.330', '07.453', '8.200', '5.402', '2.806', '0', '7.400', '0', '15.600', 1, 3, 0),
  (100, 4, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 4, 4, '04.176', '01.401', '08.841', '07.047', '09.008', '08.287', '5.550', '4.176', '1.401', '0', '8.250', '0', '13.800', 1, 4, 0),
  (100, 5, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 5, 5, '03.861', '02.627', '08.030', '08.424', '08.460', '08.541', '6.450', '3.861', '2.627', '0', '8.350', '0', '14.800', 1, 5, 0),
  (100, 6, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 6, 6, '05.103', '01.312', '08.394', '07.367', '09.283', '09.203', '6.400', '5.103', '1.312', '0', '8.550', '0', '14.950', 1, 6, 0),
  (101, 1, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 1, 7, '04.196', '02.178', '08.873', '07.577', '09.365', '08.265', '6.350', '4.196', '2.178', '0', '8.500', '0', '14.850', 1, 7, 0),
  (101, 2, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 2, 8, '03.101', '02.510', '08.489', '08.888', '08.729', '07.371', '5.600', '3.101', '2.510', '0', '8.350', '0', '13.950', 1, 8, 0),
  (101, 3, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 3, 9, '04.633', '03.399', '09.271', '09.041', '07.476', '08.742', '8.000', '4.633', '3.399', '0', '8.600', '0', '16.600', 1, 9, 0),
  (101, 4, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 4, 10, '05.074', '03.458', '09.011', '08.630', '09.148', '08.059', '8.500', '5.074', '3.458', '0', '8.700', '0', '17.200', 1, 10, 0),
  (101, 5, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 5, 11, '04.720', '03.310', '08.962', '09.101', '09.121', '07.103', '8.000', '4.720', '3.310', '0', '8.550', '0', '16.550', 1, 11, 0),
  (101, 6, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 6, 12, '05.357', '01.919', '07.528', '07.200', '09.143', '07.420', '7.250', '5.357', '1.919', '0', '7.800', '0', '15.050', 1, 12, 0),
  (102, 1, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 1, 13, '05.938', '02.758', '08.925', '07.583', '08.974', '07.937', '8.650', '5.938', '2.758', '0', '8.350', '0', '17.000', 1, 13, 0),
  (102, 2, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 2, 14, '03.499', '02.871', '08.922', '09.234', '08.028', '09.292', '6.350', '3.499', '2.871', '0', '8.850', '0', '15.200', 1, 14, 0),
  (102, 3, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 3, 15, '04.646', '02.260', '09.245', '09.055', '08.961', '08.646', '6.900', '4.646', '2.260', '0', '8.950', '0', '15.850', 1, 15, 0),
  (102, 4, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 4, 16, '04.773', '01.829', '08.205', '08.101', '07.037', '07.135', '6.600', '4.773', '1.829', '0', '7.600', '0', '14.200', 1, 16, 0),
  (102, 5, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 5, 17, '03.613', '03.446', '08.876', '09.141', '09.005', '08.474', '7.050', '3.613', '3.446', '0', '8.850', '0', '15.900', 1, 17, 0),
  (102, 6, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 6, 18, '03.818', '02.065', '08.988', '08.911', '09.094', '09.036', '5.850', '3.818', '2.065', '0', '9.000', '0', '14.850', 1, 18, 0),
  (103, 1, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 1, 19, '04.778', '03.284', '07.137', '08.188', '08.297', '08.874', '8.050', '4.778', '3.284', '0', '8.100', '0', '16.150', 1, 19, 0),
  (103, 2, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 2, 20, '03.402', '02.795', '09.110', '08.060', '08.855', '07.749', '6.150', '3.402', '2.795', '0', '8.400', '0', '14.550', 1, 20, 0),
  (103, 3, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 3, 21, '04.743', '02.962', '07.263', '08.091', '09.041', '08.516', '7.700', '4.743', '2.962', '0', '8.200', '0', '15.900', 1, 21, 0),
  (103, 4, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 4, 22, '03.395', '01.797', '08.684', '07.599', '08.840', '07.057', '5.150', '3.395', '1.797', '0', '8.000', '0', '13.150', 1, 22, 0),
  (103, 5, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 5, 23, '03.377', '01.000', '08.848', '09.378', '09.238', '07.340', '4.350', '3.377', '1.000', '0', '8.700', '0', '13.050', 1, 23, 0),
  (103, 6, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 6, 24, '05.499', '01.814', '08.015', '07.494', '07.182', '09.238', '7.300', '5.499', '1.814', '0', '7.950', '0', '15.250', 1, 24, 0),
  (104, 1, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 1, 25, '04.099', '02.463', '07.633', '07.021', '08.283', '09.388', '6.550', '4.099', '2.463', '0', '8.050', '0', '14.600', 1, 25, 0),
  (104, 2, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 2, 26, '05.352', '03.015', '07.552', '09.235', '07.913', '08.937', '8.350', '5.352', '3.015', '0', '8.400', '0', '16.750', 1, 26, 0),
  (104, 3, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 3, 27, '05.408', '01.537', '09.449', '09.067', '08.190', '07.345', '6.900', '5.408', '1.537', '0', '8.500', '0', '15.400', 1, 27, 0),
  (104, 4, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 4, 28, '04.711', '01.655', '07.554', '09.400', '08.253', '09.079', '6.350', '4.711', '1.655', '0', '8.550', '0', '14.900', 1, 28, 0),
  (104, 5, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 5, 29, '04.687', '02.599', '07.608', '09.130', '07.805', '08.540', '7.250', '4.687', '2.599', '0', '8.250', '0', '15.500', 1, 29, 0),
  (104, 6, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 6, 30, '03.057', '01.434', '08.594', '07.300', '07.210', '08.421', '4.450', '3.057', '1.434', '0', '7.850', '0', '12.300', 1, 30, 0),
  (105, 1, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 1, 31, '05.647', '02.447', '07.105', '07.104', '09.090', '08.949', '8.050', '5.647', '2.447', '0', '8.050', '0', '16.100', 1, 31, 0),
  (105, 2, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 2, 32, '04.342', '02.243', '08.843', '08.335', '07.497', '09.038', '6.550', '4.342', '2.243', '0', '8.400', '0', '14.950', 1, 32, 0),
  (105, 3, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 3, 33, '04.911', '03.341', '07.699', '07.630', '09.421', '09.128', '8.250', '4.911', '3.341', '0', '8.450', '0', '16.700', 1, 33, 0),
  (105, 4, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 4, 34, '03.847', '02.776', '08.377', '08.879', '09.450', '07.955', '6.600', '3.847', '2.776', '0', '8.650', '0', '15.250', 1, 34, 0),
  (105, 5, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 5, 35, '05.779', '01.284', '09.241', '08.634', '07.139', '07.800', '7.050', '5.779', '1.284', '0', '8.200', '0', '15.250', 1, 35, 0),
  (105, 6, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 6, 36, '05.651', '01.710', '07.185', '09.231', '07.197', '08.850', '7.350', '5.651', '1.710', '0', '8.100', '0', '15.450', 1, 36, 0),
  (106, 1, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 1, 37, '05.624', '01.772', '08.981', '07.083', '07.528', '09.170', '7.350', '5.624', '1.772', '0', '8.150', '0', '15.500', 1, 37, 0),
  (106, 2, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 2, 38, '03.895', '03.117', '07.564', '07.656', '07.761', '08.597', '7.000', '3.895', '3.117', '0', '7.850', '0', '14.850', 1, 38, 0),
  (106, 3, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 3, 39, '04.117', '02.742', '09.183', '08.696', '07.322', '08.569', '6.850', '4.117', '2.742', '0', '8.400', '0', '15.250', 1, 39, 0),
  (106, 4, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 4, 40, '04.248', '01.766', '08.409', '07.715', '08.079', '08.900', '6.000', '4.248', '1.766', '0', '8.250', '0', '14.250', 1, 40, 0),
  (106, 5, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 5, 41, '05.038', '02.702', '08.178', '08.915', '07.724', '08.334', '7.700', '5.038', '2.702', '0', '8.250', '0', '15.950', 1, 41, 0),
  (106, 6, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 6, 42, '05.127', '02.974', '08.821', '07.491', '09.159', '09.149', '8.100', '5.127', '2.974', '0', '8.650', '0', '16.750', 1, 42, 0),
  (107, 1, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 1, 43, '04.121', '01.387', '07.877', '07.947', '07.020', '07.381', '5.500', '4.121', '1.387', '0', '7.550', '0', '13.050', 1, 43, 0),
  (107, 2, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 2, 44, '04.860', '02.353', '08.671', '09.232', '07.747', '07.111', '7.200', '4.860', '2.353', '0', '8.150', '0', '15.350', 1, 44, 0),
  (107, 3, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 3, 45, '04.441', '01.642', '08.440', '09.301', '09.344', '09.205', '6.050', '4.441', '1.642', '0', '9.050', '0', '15.100', 1, 45, 0),
  (107, 4, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 4, 46, '03.886', '01.449', '08.148', '09.276', '09.326', '07.878', '5.300', '3.886', '1.449', '0', '8.650', '0', '13.950', 1, 46, 0),
  (107, 5, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 5, 47, '05.334', '02.207', '09.305', '08.098', '09.276', '07.543', '7.500', '5.334', '2.207', '0', '8.550', '0', '16.050', 1, 47, 0),
  (107, 6, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 6, 48, '03.415', '02.080', '07.394', '08.786', '07.701', '07.434', '5.450', '3.415', '2.080', '0', '7.800', '0', '13.250', 1, 48, 0),
  (108, 1, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 1, 49, '05.803', '01.247', '08.459', '07.759', '07.435', '09.075', '7.050', '5.803', '1.247', '0', '8.150', '0', '15.200', 1, 49, 0),
  (108, 2, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 2, 50, '04.284', '02.133', '09.408', '07.261', '08.192', '08.288', '6.400', '4.284', '2.133', '0', '8.250', '0', '14.650', 1, 50, 0),
  (108, 3, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 3, 51, '03.661', '02.068', '08.049', '07.257', '07.056', '08.686', '5.700', '3.661', '2.068', '0', '7.750', '0', '13.450', 1, 51, 0),
  (108, 4, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 4, 52, '04.052', '02.697', '07.063', '07.234', '07.395', '07.963', '6.700', '4.052', '2.697', '0', '7.400', '0', '14.100', 1, 52, 0),
  (108, 5, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 5, 53, '03.094', '02.269', '07.503', '07.384', '09.298', '09.361', '5.350', '3.094', '2.269', '0', '8.350', '0', '13.700', 1, 53, 0),
  (108, 6, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 6, 54, '04.434', '02.290', '08.867', '09.487', '07.155', '08.655', '6.700', '4.434', '2.290', '0', '8.500', '0', '15.200', 1, 54, 0),
  (109, 3, 'CONJUNT SÈNIOR MEDITERRÀNIA', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', -1, 1, 3, 55, '04.294', '03.489', '07.883', '09.433', '08.895', '08.745', '7.750', '4.294', '3.489', '0', '8.700', '0', '16.450', 1, 55, 0),
  (109, 5, 'CONJUNT SÈNIOR MEDITERRÀNIA', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', -1, 1, 5, 56, '05.768', '01.489', '08.532', '09.053', '08.030', '08.593', '7.250', '5.768', '1.489', '0', '8.550', '0', '15.800', 1, 56, 0);

INSERT INTO [Horari] ([Subdivisio], [Rotacio], [HE], [HC]) VALUES
  (1, 1, '9:00', '9:30');

INSERT INTO [Jutges] ([Nom], [Fed], [Club], [Aparell], [NumAparell], [NumJut], [TipusCom], [SiNoRes]) VALUES
  ('CORTÉS ALBA, Rosa', 'FCG', 'Club Rítmica Mediterrània', '(Tots)', 0, 'D-1', 0, 0),
  ('MIR SANS, Elena', 'FCG', 'Club Gimnàstic Pirineu', '(Tots)', 0, 'D-2', 0, 0),
  ('FONT GIL, Teresa', 'FCG', 'Club Esportiu Delta', '(Tots)', 0, 'E-1', 0, 0),
  ('PASCUAL RUIZ, Anna', 'FCG', 'Club Rítmica Mediterrània', '(Tots)', 0, 'E-2', 0, 0),
  ('QUER BOU, Sílvia', 'FCG', 'Club Gimnàstic Pirineu', '(Tots)', 0, 'E-3', 0, 0),
  ('RIERA COSTA, Mireia', 'FCG', 'Club Esportiu Delta', '(Tots)', 0, 'E-4', 0, 0);

INSERT INTO [Entrenador] ([Entrenador], [Equip], [Federacio], [Fed], [Licencia]) VALUES
  ('GUASCH MORA, Sònia', 'Club Rítmica Mediterrània', 'Federació Catalana', 'FCG', 30001),
  ('LLOBET PEIX, Berta', 'Club Gimnàstic Pirineu', 'Federació Catalana', 'FCG', 30002),
  ('ARNAU CID, Lídia', 'Club Esportiu Delta', 'Federació Catalana', 'FCG', 30003);
