-- A print-format file at the current schema version. The stock formats are added separately.

INSERT INTO [Versio] ([Versio]) VALUES (8);
