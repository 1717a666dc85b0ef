/*
 * The floor for registry_probe: the same value read straight from the same file with SQLite,
 * walking the key path one row at a time as the registry does. Exit status 0 when it is 42.
 */
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
  const char* root = getenv("W32_ROOT");
  if (!root) return 2;
  char file[4096];
  snprintf(file, sizeof file, "%s/registry.db", root);
  sqlite3* db = NULL;
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) return 1;
  sqlite3_stmt* key = NULL;
  sqlite3_prepare_v2(db, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2", -1, &key, NULL);
  sqlite3_int64 id = 1; /* the machine hive */
  const char* parts[] = {"SOFTWARE", "KESTRANE", "LUMORA"};
  for (int i = 0; i < 3 && id; i++) {
    sqlite3_bind_int64(key, 1, id);
    sqlite3_bind_blob(key, 2, parts[i], (int)strlen(parts[i]), SQLITE_STATIC);
    id = sqlite3_step(key) == SQLITE_ROW ? sqlite3_column_int64(key, 0) : 0;
    sqlite3_reset(key);
  }
  sqlite3_finalize(key);
  int value = 0;
  sqlite3_stmt* val = NULL;
  sqlite3_prepare_v2(db, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2", -1, &val,
                     NULL);
  sqlite3_bind_int64(val, 1, id);
  sqlite3_bind_blob(val, 2, "PROBE", 5, SQLITE_STATIC);
  if (sqlite3_step(val) == SQLITE_ROW && sqlite3_column_int(val, 0) == 4 &&
      sqlite3_column_bytes(val, 1) == 4)
    memcpy(&value, sqlite3_column_blob(val, 1), 4);
  sqlite3_finalize(val);
  sqlite3_close(db);
  return value == 42 ? 0 : 1;
}
