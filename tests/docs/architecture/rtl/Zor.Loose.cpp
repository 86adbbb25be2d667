#include "Zor.Missing.h"
