-- A small competition that ships as the sample of the format designer's test print: nine Senior
-- gymnasts of three clubs with marks on every apparatus, one Senior group, coaches, a judges panel,
-- the order of passage with the judges' marks and its timetable. Every exercise is accepted and
-- holds the marks of the panel (two D judges and four E judges for every apparatus) in the boxes
-- the scoring desk shows for it: the D-1 and D-2 marks in D boxes 1 and 3 (D1, D3), the E-1 to E-4
-- marks in execution boxes 1 to 4 (E3 to E6), no artistry mark. Nothing here holds a total: the
-- exercises' totals, the participants' marks and all-around, the places and the team results are
-- worked out by the program's own scoring, ranking and team passes when the file is built.

UPDATE [Dades] SET [Titol] = 'Trofeu de Primavera', [Lloc] = 'Reus', [Data] = '14/03/2026';

INSERT INTO [gim] ([Dorsal], [Cognoms], [Licencia], [Dataneix], [Categoria], [Club], [Fed], [Grup], [Conjunt], [NoEquip]) VALUES
  (100, 'PUIG SOLER, Laia', 24001, '2005-01-03', 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0),
  (101, 'MARTÍ VIDAL, Núria', 24002, '2005-02-05', 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0),
  (102, 'FERRER ROCA, Clara', 24003, '2005-03-07', 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0),
  (103, 'SERRA PONS, Júlia', 24004, '2005-04-09', 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0),
  (104, 'VILA CASAS, Marta', 24005, '2005-05-11', 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0),
  (105, 'ROVIRA FONT, Aina', 24006, '2005-06-13', 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0),
  (106, 'MASSÓ COLL, Irene', 24007, '2005-07-15', 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', 0, 0),
  (107, 'BOSCH PLA, Carla', 24008, '2005-08-17', 'Senior', 'Club Gimnàstic Pirineu', 'CGP', '(Cap)', 0, 0),
  (108, 'SALA RIBAS, Emma', 24009, '2005-09-19', 'Senior', 'Club Esportiu Delta', 'CED', '(Cap)', 0, 0),
  (109, 'CONJUNT SÈNIOR MEDITERRÀNIA', NULL, NULL, 'Senior', 'Club Rítmica Mediterrània', 'CRM', '(Cap)', -1, 0);

INSERT INTO [Conjunts] ([Conjunt], [Nom], [Licencia], [Categoria], [ApaPil], [ApaCin]) VALUES
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'ROCA ESTEVE, Paula', '24101', 'Senior', -1, -1),
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'COMAS BRU, Jana', '24102', 'Senior', -1, -1),
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'NOGUÉ SALA, Mar', '24103', 'Senior', -1, -1),
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'TORRAS PUJOL, Sara', '24104', 'Senior', -1, -1),
  ('CONJUNT SÈNIOR MEDITERRÀNIA', 'BADIA GRAU, Nora', '24105', 'Senior', -1, -1);

INSERT INTO [Rot] ([Num], [Aparell], [Nom], [Club], [Categoria], [Grup], [Conjunt], [Subdivisio], [Rotacio], [OrdrePas],
  [D1], [D3], [E3], [E4], [E5], [E6], [Control], [NumCon], [NoPuntuar]) VALUES
  (100, 1, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 1, 1, '03.487', '02.308', '09.058', '09.096', '07.420', '07.914', 1, 1, 0),
  (100, 2, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 2, 2, '05.461', '03.279', '08.722', '09.345', '09.243', '09.010', 1, 2, 0),
  (100, 3, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 3, 3, '05.402', '02.806', '07.982', '07.010', '07.330', '07.453', 1, 3, 0),
  (100, 4, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 4, 4, '04.176', '01.401', '08.841', '07.047', '09.008', '08.287', 1, 4, 0),
  (100, 5, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 5, 5, '03.861', '02.627', '08.030', '08.424', '08.460', '08.541', 1, 5, 0),
  (100, 6, 'PUIG SOLER, Laia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 6, 6, '05.103', '01.312', '08.394', '07.367', '09.283', '09.203', 1, 6, 0),
  (101, 1, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 1, 7, '04.196', '02.178', '08.873', '07.577', '09.365', '08.265', 1, 7, 0),
  (101, 2, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 2, 8, '03.101', '02.510', '08.489', '08.888', '08.729', '07.371', 1, 8, 0),
  (101, 3, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 3, 9, '04.633', '03.399', '09.271', '09.041', '07.476', '08.742', 1, 9, 0),
  (101, 4, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 4, 10, '05.074', '03.458', '09.011', '08.630', '09.148', '08.059', 1, 10, 0),
  (101, 5, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 5, 11, '04.720', '03.310', '08.962', '09.101', '09.121', '07.103', 1, 11, 0),
  (101, 6, 'MARTÍ VIDAL, Núria', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 6, 12, '05.357', '01.919', '07.528', '07.200', '09.143', '07.420', 1, 12, 0),
  (102, 1, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 1, 13, '05.938', '02.758', '08.925', '07.583', '08.974', '07.937', 1, 13, 0),
  (102, 2, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 2, 14, '03.499', '02.871', '08.922', '09.234', '08.028', '09.292', 1, 14, 0),
  (102, 3, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 3, 15, '04.646', '02.260', '09.245', '09.055', '08.961', '08.646', 1, 15, 0),
  (102, 4, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 4, 16, '04.773', '01.829', '08.205', '08.101', '07.037', '07.135', 1, 16, 0),
  (102, 5, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 5, 17, '03.613', '03.446', '08.876', '09.141', '09.005', '08.474', 1, 17, 0),
  (102, 6, 'FERRER ROCA, Clara', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 6, 18, '03.818', '02.065', '08.988', '08.911', '09.094', '09.036', 1, 18, 0),
  (103, 1, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 1, 19, '04.778', '03.284', '07.137', '08.188', '08.297', '08.874', 1, 19, 0),
  (103, 2, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 2, 20, '03.402', '02.795', '09.110', '08.060', '08.855', '07.749', 1, 20, 0),
  (103, 3, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 3, 21, '04.743', '02.962', '07.263', '08.091', '09.041', '08.516', 1, 21, 0),
  (103, 4, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 4, 22, '03.395', '01.797', '08.684', '07.599', '08.840', '07.057', 1, 22, 0),
  (103, 5, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 5, 23, '03.377', '01.000', '08.848', '09.378', '09.238', '07.340', 1, 23, 0),
  (103, 6, 'SERRA PONS, Júlia', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 6, 24, '05.499', '01.814', '08.015', '07.494', '07.182', '09.238', 1, 24, 0),
  (104, 1, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 1, 25, '04.099', '02.463', '07.633', '07.021', '08.283', '09.388', 1, 25, 0),
  (104, 2, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 2, 26, '05.352', '03.015', '07.552', '09.235', '07.913', '08.937', 1, 26, 0),
  (104, 3, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 3, 27, '05.408', '01.537', '09.449', '09.067', '08.190', '07.345', 1, 27, 0),
  (104, 4, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 4, 28, '04.711', '01.655', '07.554', '09.400', '08.253', '09.079', 1, 28, 0),
  (104, 5, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 5, 29, '04.687', '02.599', '07.608', '09.130', '07.805', '08.540', 1, 29, 0),
  (104, 6, 'VILA CASAS, Marta', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 6, 30, '03.057', '01.434', '08.594', '07.300', '07.210', '08.421', 1, 30, 0),
  (105, 1, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 1, 31, '05.647', '02.447', '07.105', '07.104', '09.090', '08.949', 1, 31, 0),
  (105, 2, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 2, 32, '04.342', '02.243', '08.843', '08.335', '07.497', '09.038', 1, 32, 0),
  (105, 3, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 3, 33, '04.911', '03.341', '07.699', '07.630', '09.421', '09.128', 1, 33, 0),
  (105, 4, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 4, 34, '03.847', '02.776', '08.377', '08.879', '09.450', '07.955', 1, 34, 0),
  (105, 5, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 5, 35, '05.779', '01.284', '09.241', '08.634', '07.139', '07.800', 1, 35, 0),
  (105, 6, 'ROVIRA FONT, Aina', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 6, 36, '05.651', '01.710', '07.185', '09.231', '07.197', '08.850', 1, 36, 0),
  (106, 1, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 1, 37, '05.624', '01.772', '08.981', '07.083', '07.528', '09.170', 1, 37, 0),
  (106, 2, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 2, 38, '03.895', '03.117', '07.564', '07.656', '07.761', '08.597', 1, 38, 0),
  (106, 3, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 3, 39, '04.117', '02.742', '09.183', '08.696', '07.322', '08.569', 1, 39, 0),
  (106, 4, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 4, 40, '04.248', '01.766', '08.409', '07.715', '08.079', '08.900', 1, 40, 0),
  (106, 5, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 5, 41, '05.038', '02.702', '08.178', '08.915', '07.724', '08.334', 1, 41, 0),
  (106, 6, 'MASSÓ COLL, Irene', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', 0, 1, 6, 42, '05.127', '02.974', '08.821', '07.491', '09.159', '09.149', 1, 42, 0),
  (107, 1, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 1, 43, '04.121', '01.387', '07.877', '07.947', '07.020', '07.381', 1, 43, 0),
  (107, 2, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 2, 44, '04.860', '02.353', '08.671', '09.232', '07.747', '07.111', 1, 44, 0),
  (107, 3, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 3, 45, '04.441', '01.642', '08.440', '09.301', '09.344', '09.205', 1, 45, 0),
  (107, 4, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 4, 46, '03.886', '01.449', '08.148', '09.276', '09.326', '07.878', 1, 46, 0),
  (107, 5, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 5, 47, '05.334', '02.207', '09.305', '08.098', '09.276', '07.543', 1, 47, 0),
  (107, 6, 'BOSCH PLA, Carla', 'Club Gimnàstic Pirineu', 'Senior', '(Cap)', 0, 1, 6, 48, '03.415', '02.080', '07.394', '08.786', '07.701', '07.434', 1, 48, 0),
  (108, 1, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 1, 49, '05.803', '01.247', '08.459', '07.759', '07.435', '09.075', 1, 49, 0),
  (108, 2, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 2, 50, '04.284', '02.133', '09.408', '07.261', '08.192', '08.288', 1, 50, 0),
  (108, 3, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 3, 51, '03.661', '02.068', '08.049', '07.257', '07.056', '08.686', 1, 51, 0),
  (108, 4, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 4, 52, '04.052', '02.697', '07.063', '07.234', '07.395', '07.963', 1, 52, 0),
  (108, 5, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 5, 53, '03.094', '02.269', '07.503', '07.384', '09.298', '09.361', 1, 53, 0),
  (108, 6, 'SALA RIBAS, Emma', 'Club Esportiu Delta', 'Senior', '(Cap)', 0, 1, 6, 54, '04.434', '02.290', '08.867', '09.487', '07.155', '08.655', 1, 54, 0),
  (109, 3, 'CONJUNT SÈNIOR MEDITERRÀNIA', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', -1, 1, 3, 55, '04.294', '03.489', '07.883', '09.433', '08.895', '08.745', 1, 55, 0),
  (109, 5, 'CONJUNT SÈNIOR MEDITERRÀNIA', 'Club Rítmica Mediterrània', 'Senior', '(Cap)', -1, 1, 5, 56, '05.768', '01.489', '08.532', '09.053', '08.030', '08.593', 1, 56, 0);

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
