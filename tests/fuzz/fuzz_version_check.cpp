// The version reply: any body gives one of the three decisions.
#include "FuzzSupport.h"
#include "net/ServerAddress.h"
#include "net/VersionCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = Fuzz::Bytes(data, size);
    const int kind = VersionCheck::Decide(body);
    FUZZ_CHECK(kind == 0 || kind == 1 || kind == 550);
    // A body without exactly one "-" never asks for anything.
    if (body.count('-') != 1)
        FUZZ_CHECK(kind == 0);
    return 0;
}
