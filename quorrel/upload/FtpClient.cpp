#include "quorrel/upload/FtpClient.h"
