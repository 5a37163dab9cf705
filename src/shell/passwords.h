#pragma once
// The one-way password values live beside the table layer, where every
// folder that checks a password can reach them (tables/passwords.h).
#include "tables/passwords.h"
