#pragma once
// The rows of a data sheet.

#include "datasheet/row.h"
