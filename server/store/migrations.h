#pragma once

namespace server {

class Database;

// Applies the numbered schema steps not yet recorded in schema_migrations, each in its own
// transaction. The caller holds the connection.
void applyMigrations(Database &database);

} // namespace server
