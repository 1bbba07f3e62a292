// vorla: the configuration program's window.
#include "ui/app/VorlaApp.h"

int main(int argc, char** argv) {
    vorla::CVorlaApp app(argc, argv);
    return app.Run();
}
