#pragma once
#include "play/P.h"
