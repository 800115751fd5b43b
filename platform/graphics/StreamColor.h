// Colours as a form stream stores them: a packed number, or a name such as clBtnFace.
#pragma once

#include "platform/classes/StreamValue.h"
#include "platform/graphics/TColor.h"

TColor ColorFromStreamValue(const StreamValue& Value);
