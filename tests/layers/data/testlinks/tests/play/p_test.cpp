#include "screens/S.h"
#include "play/P.h"
