#pragma once
// The board's tables, written once for both engines; only the type of a
// replay's bytes differs (SQLite's BLOB, PostgreSQL's BYTEA).
#include <string>

std::string BoardSchema(const char* bytesType);
