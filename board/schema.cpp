/*
 * Builds the SQL that creates the tables and indexes, with the column type for replay bytes pasted
 * in as it stands. IF NOT EXISTS lets it run on a database that is already set up, but a table
 * that exists keeps its old columns, so editing the text here does not change it.
 */
#include "board/schema.h"

std::string BoardSchema(const char* bytesType) {
    // Deleting a player deletes their replays through the cascade, which SQLite applies only on
    // connections with foreign keys enabled.
    return std::string(R"(
CREATE TABLE IF NOT EXISTS players (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  tag TEXT NOT NULL,
  folded TEXT NOT NULL,
  key_hash TEXT NOT NULL UNIQUE,
  UNIQUE (folded, tag));
CREATE TABLE IF NOT EXISTS replays (
  id TEXT PRIMARY KEY,
  player TEXT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
  version TEXT NOT NULL,
  bytes )") +
           bytesType + R"( NOT NULL,
  claimed BIGINT NOT NULL,
  seed BIGINT NOT NULL,
  received BIGINT NOT NULL,
  finished BIGINT NOT NULL,
  state TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  score BIGINT,
  frames BIGINT,
  hash TEXT,
  forged INTEGER NOT NULL DEFAULT 0,
  hidden INTEGER NOT NULL DEFAULT 0,
  lease_token TEXT,
  lease_until BIGINT NOT NULL DEFAULT 0,
  attempts INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS replays_queue ON replays (state, claimed DESC, received);
CREATE INDEX IF NOT EXISTS replays_board ON replays (version, state, finished);
CREATE INDEX IF NOT EXISTS replays_player ON replays (player);
CREATE INDEX IF NOT EXISTS replays_hash ON replays (hash);
CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value TEXT NOT NULL);
)";
}
