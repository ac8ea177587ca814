-- The conversion matrix's table: a column of each kind the dataset reads,
-- one row of values, one of other values, one of NULLs.
DROP TABLE IF EXISTS matrix;
CREATE TABLE matrix (
  id integer PRIMARY KEY,
  s varchar(20),
  sm smallint,
  i integer,
  f double precision,
  r real,
  n numeric(10,2),
  d date,
  t time,
  ts timestamp,
  m text,
  b bytea,
  big bigint
);
INSERT INTO matrix VALUES
  (1, '42', 12, 65536, 1.5, 0.25, 1.50, '1997-05-03', '14:05:09', '1997-05-03 14:30:15', 'memo', '\x0102', 9000000000),
  (2, 'yes', -3, 0, -2.5, 2, 7, '1900-02-28', '00:00:00', '2000-02-29 23:59:59', '', '\x', -1),
  (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
