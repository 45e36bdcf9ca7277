#include "Application.h"

int main(int argc, char* argv[]) {
    tuvek::Application application(argc, argv);
    return application.Run();
}
