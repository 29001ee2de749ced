#pragma once

// What a page is made of.
#include "core/Strings.h"
#include "kit/Button.h"
#include "kit/Canvas.h"
#include "kit/Card.h"
#include "kit/Controls.h"
#include "kit/CopyToast.h"
#include "kit/Dynamic.h"
#include "kit/EmptyHint.h"
#include "kit/Navigator.h"
#include "kit/Page.h"
#include "kit/Symbol.h"
#include "kit/Text.h"
#include "kit/TextField.h"
