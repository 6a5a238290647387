// The console part storage and index may not see.
#pragma once
