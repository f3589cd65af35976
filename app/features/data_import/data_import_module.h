#pragma once
// The import of the other app's CSV export: "/settings/import/ticktick" reached from the
// settings page's import row, and the controller it shows, rebuilt with every account change.

namespace data_import {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace data_import
