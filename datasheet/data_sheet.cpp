#include "datasheet/data_sheet.h"
