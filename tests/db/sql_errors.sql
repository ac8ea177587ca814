DROP TABLE IF EXISTS short_names;
CREATE TABLE short_names (id integer PRIMARY KEY, name varchar(5));
INSERT INTO short_names VALUES (1, 'abc');
