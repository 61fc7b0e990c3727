#include "masterdata/master_data_screen.h"
