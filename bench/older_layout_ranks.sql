-- A rank database as an older version of the program left it after years of
-- use, written by the sqlite3 shell alone (not by the program's own fixture
-- writer), for the benchmarks' --file runs:
--
--   sqlite3 FILE ".parameter set @profiles 20" ".parameter set @keywords 250" \
--                ".parameter set @days 180" ".read bench/older_layout_ranks.sql"
--
-- Older layout: no competitor columns, no keyword sort numbers, the rollback
-- journal, the three unique indexes and none of
-- the lookup indexes later versions build. Rows go in day by day, as checks
-- add them, so one keyword's history is spread over the whole table. Five
-- catalogue entries per profile out of eight; the first profile stores no
-- entry list (its entries come from its rows); every seventh keyword has extra
-- text, every tenth shares its text with other profiles; ranks cover not found
-- (0) and failed checks (-1). Missing parameters take the sizes above.

-- Parameters given on the command line stay; the others take the defaults.
.parameter init
PRAGMA journal_mode=DELETE;
PRAGMA page_size=4096;

CREATE TABLE projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url VARCHAR(100) NOT NULL,
  create_time VARCHAR(20), keyword_count INTEGER, groupname TEXT, color TEXT, engines TEXT,
  category TEXT, extra TEXT, sort_id INTEGER);
CREATE TABLE keywords(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_id VARCHAR(100) NOT NULL,
  create_time VARCHAR(20), keyword_name VARCHAR(50) NOT NULL, groupname VARCHAR(50), extra TEXT);
CREATE TABLE engines(id INTEGER PRIMARY KEY AUTOINCREMENT, keyword_id VARCHAR(100) NOT NULL,
  engine_name VARCHAR(10), language VARCHAR(20), lup_rank INTEGER, lup_url VARCHAR(100),
  lup_time VARCHAR(20), nup_rank INTEGER, nup_url VARCHAR(100), nup_time VARCHAR(20) NOT NULL,
  pro_url VARCHAR(100), note TEXT);
CREATE TABLE proxy(id INTEGER PRIMARY KEY AUTOINCREMENT, address VARCHAR(20) NOT NULL, port INTEGER,
  country VARCHAR(50), status VARCHAR(10), type VARCHAR(10), method VARCHAR(10),
  username VARCHAR(50), password VARCHAR(50), engines TEXT);
CREATE TABLE note(id INTEGER PRIMARY KEY AUTOINCREMENT, create_date VARCHAR(20) NOT NULL, content TEXT,
  pro_url VARCHAR(100) NOT NULL);
CREATE TABLE category(id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL);
CREATE TABLE groups(id INTEGER PRIMARY KEY AUTOINCREMENT, group_name TEXT NOT NULL, pro_url TEXT,
  engines TEXT, url TEXT, color TEXT);

CREATE TEMP TABLE size(profiles INTEGER, keywords INTEGER, days INTEGER);
INSERT INTO size SELECT
  IFNULL((SELECT value FROM temp.sqlite_parameters WHERE key = '@profiles'), 20),
  IFNULL((SELECT value FROM temp.sqlite_parameters WHERE key = '@keywords'), 250),
  IFNULL((SELECT value FROM temp.sqlite_parameters WHERE key = '@days'), 180);

CREATE TEMP TABLE catalogue(n INTEGER PRIMARY KEY, engine TEXT, area TEXT);
INSERT INTO catalogue VALUES (0, 'Google', 'USA_English'), (1, 'Bing', 'USA_English'),
  (2, 'Yahoo', 'USA_English'), (3, 'Google', 'UK_English'), (4, 'Google', 'Germany_German'),
  (5, 'Ask', 'USA_English'), (6, 'AOL', 'USA_English'), (7, 'Google', 'Canada_French');

CREATE TEMP TABLE profile(p INTEGER PRIMARY KEY, url TEXT);
WITH RECURSIVE n(p) AS (SELECT 0 UNION ALL SELECT p + 1 FROM n WHERE p + 1 < (SELECT profiles FROM size))
INSERT INTO profile SELECT p, 'https://www.shop-' || p || '.example.net/' FROM n;

-- Profile p checks entries p .. p+4 of the catalogue (modulo its size).
CREATE TEMP TABLE profile_entry(p INTEGER, e INTEGER, engine TEXT, area TEXT);
INSERT INTO profile_entry SELECT profile.p, s.e, c.engine, c.area FROM profile
  JOIN (SELECT 0 AS e UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) s
  JOIN catalogue c ON c.n = (profile.p + s.e) % 8;

CREATE TEMP TABLE word(p INTEGER, k INTEGER, name TEXT, PRIMARY KEY(p, k));
WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k + 1 < (SELECT keywords FROM size))
INSERT INTO word SELECT profile.p, n.k,
  CASE WHEN n.k % 10 = 3 THEN 'garden tools ' || n.k ELSE 'shop ' || profile.p || ' item ' || n.k END
  FROM profile JOIN n;

INSERT INTO projects(pro_url, create_time, keyword_count, groupname, color, engines, category, extra, sort_id)
SELECT url, '2023-12-2' || (p % 9) || '(10:1' || (p % 6) || ':00)', (SELECT keywords FROM size),
  CASE WHEN p % 3 = 0 THEN 'Brand#Generic' ELSE NULL END, NULL,
  CASE WHEN p = 0 THEN NULL ELSE (SELECT group_concat(engine || '_' || area, ',') FROM
    (SELECT engine, area FROM profile_entry pe WHERE pe.p = profile.p ORDER BY e)) END,
  CASE WHEN p % 4 = 1 THEN 'Retail' ELSE NULL END, 'Site ' || p, p
FROM profile ORDER BY p;
INSERT INTO category(category) VALUES ('Retail');

INSERT INTO keywords(pro_id, create_time, keyword_name, groupname, extra)
SELECT profile.url, '2023-12-31 0' || (word.k % 10) || ':00:00', word.name,
  CASE WHEN profile.p % 3 = 0 THEN (CASE word.k % 3 WHEN 0 THEN 'Brand' WHEN 1 THEN 'Generic' ELSE '' END) END,
  CASE WHEN word.k % 7 = 0 THEN 'note for ' || word.name ELSE NULL END
FROM word JOIN profile ON profile.p = word.p ORDER BY word.p, word.k;

-- One row per day, profile, keyword and entry, in the order checks add them.
WITH RECURSIVE day(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM day WHERE d + 1 < (SELECT days FROM size)),
r AS (
  SELECT day.d, word.p, word.k, word.name, pe.e, pe.engine, pe.area, profile.url,
    ((word.k * 7919 + day.d * 104729 + pe.e * 31 + word.p * 613) % 102) - 1 AS rank,
    ((word.k * 7919 + (day.d - 1) * 104729 + pe.e * 31 + word.p * 613) % 102) - 1 AS previous,
    printf('%02d:%02d:%02d', 6 + pe.e * 3, (word.k * 13) % 60, (day.d * 7 + word.p) % 60) AS clock
  FROM day JOIN word JOIN profile_entry pe ON pe.p = word.p JOIN profile ON profile.p = word.p
)
INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, nup_url,
  nup_time, pro_url, note)
SELECT name, engine, area,
  CASE WHEN d = 0 THEN 0 ELSE previous END,
  CASE WHEN d = 0 OR previous <= 0 THEN '' ELSE url || 'p/' || (k % 40) || '.html' END,
  CASE WHEN d = 0 THEN '' ELSE date('2024-01-01', '+' || (d - 1) || ' days') || ' ' || clock END,
  rank,
  CASE WHEN rank <= 0 THEN '' ELSE url || 'p/' || (k % 40) || '.html' END,
  date('2024-01-01', '+' || d || ' days') || ' ' || clock,
  url,
  CASE WHEN (k + d) % 997 = 0 THEN 'checked by hand' ELSE NULL END
FROM r ORDER BY d, p, k, e;

INSERT INTO note(create_date, content, pro_url)
SELECT date('2024-01-01', '+' || (p * 5) || ' days'), 'Redesign of ' || url, url FROM profile;
INSERT INTO groups(group_name, pro_url, engines)
SELECT 'Brand', url, 'Google_USA_English,Bing_USA_English' FROM profile WHERE p % 3 = 0;
INSERT INTO proxy(address, port, country, status, type, method, username, password, engines)
VALUES ('127.0.0.2', 3128, 'USA', 'OK', 'HTTP', 'Customize', '', '', '');

CREATE UNIQUE INDEX project_index ON projects(pro_url);
CREATE UNIQUE INDEX keyword_index ON keywords(pro_id, keyword_name);
CREATE UNIQUE INDEX newIndex2 ON engines(keyword_id, nup_time, engine_name, language, pro_url);
