// A cmd.exe that refuses, as the system's does where policy turns it off:
// its refusal, which holds PAUSE's own words, and a failing status.

#include <cstdio>

int main()
{
    static_cast<void>(
        std::fputs("The command prompt has been disabled by your administrator.\r\n\r\nPress any key to continue . . . ", stdout));
    return 1;
}
