-- Rows stored in another order than their keys: the dataset reads them in
-- key order, so a row's place in an unordered SELECT names nothing.
DROP TABLE IF EXISTS people;
DROP TABLE IF EXISTS nokey;
CREATE TABLE people (id integer PRIMARY KEY, name varchar(100), note varchar(300));
INSERT INTO people VALUES (3, 'cy', NULL), (1, 'ann', NULL), (4, 'dee', NULL), (2, 'bo', NULL);
UPDATE people SET note = 'x' WHERE id = 3;
CREATE TABLE nokey (a integer, b varchar(20));
INSERT INTO nokey VALUES (1, 'one'), (2, 'two');
