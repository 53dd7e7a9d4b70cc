// A low file that reaches up: the check must name this line.
#pragma once
#include "engine/Node.h"
#include "play/GameLayer.h"
