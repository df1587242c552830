#include "quorrel/upload/FtpSettings.h"
