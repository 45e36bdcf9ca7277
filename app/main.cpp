#include <memory>

#include "Application.h"
#include "NoDisplayExit.h"

int main(int argc, char* argv[]) {
    std::unique_ptr<tuvek::Application> application;
    {
        // Without a display to show the window on, the program ends here, with status 1.
        const tuvek::NoDisplayExit noDisplayExit;
        application = std::make_unique<tuvek::Application>(argc, argv);
    }
    return application->Run();
}
