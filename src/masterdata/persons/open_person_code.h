#pragma once

#include <QString>

namespace masterdata::persons {

// The shared field through which another screen asks the person screens to open one person:
// the opener puts the person's code here and shows the screen. The screens read it when they
// open and leave it as it is.
QString& open_person_code();

}  // namespace masterdata::persons
