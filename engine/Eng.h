// The whole engine layer in one include, for tools and tests (screens include
// only the headers they use).
#pragma once

#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/MixedLabel.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Platform.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextBox.h"
#include "engine/Types.h"
