#pragma once

namespace masterdata::persons {

// Registers the person screens by name (`FILE_real`, `FILE_unreal`, `file_setup`,
// `file_unreal_rename_code`, `file_person_export`, `file_person_import`, `file_collection`,
// `file_base`) and the printed person lists. The program calls it once at start.
void register_person_screens();

}  // namespace masterdata::persons
