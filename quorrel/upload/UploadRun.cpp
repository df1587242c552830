#include "quorrel/upload/UploadRun.h"
