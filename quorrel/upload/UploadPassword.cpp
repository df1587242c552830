#include "quorrel/upload/UploadPassword.h"
