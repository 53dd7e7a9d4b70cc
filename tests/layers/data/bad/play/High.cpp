// A high file that includes below it: allowed.
#include "app/Low.h"
#include "board/BBoard99.h"
