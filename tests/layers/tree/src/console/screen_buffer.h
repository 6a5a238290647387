// A console header every layer may see.
#pragma once
