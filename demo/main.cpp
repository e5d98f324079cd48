// The demo host: opens a company database, loads the module and lets a script or a person act on
// its windows as a user would, printing every window as text.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "demo/czytnik_linii.h"
#include "demo/interpreter.h"
#include "demo/powloka.h"
#include "harness/sample_company.h"
#include "host/runtime/classes.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"

namespace {

void usage() {
    std::cerr << "usage: abonament-demo [--fresh] [--quiet] [--module LIB] DATABASE [SCRIPT]\n"
                 "  DATABASE  company database file; made with the sample company when absent\n"
                 "  SCRIPT    commands to run; without it commands are read from standard input\n"
                 "            (at a terminal: type help for the commands, quit or Ctrl-D to leave)\n"
                 "  --fresh   make the database anew with the sample company\n"
                 "  --quiet   do not print the active window after each command\n"
                 "  --module  the module library to load (default: the one built beside this program)\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool fresh = false, quiet = false;
    std::string module = ABON_MODULE_PATH, database, script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--fresh")
            fresh = true;
        else if (a == "--quiet")
            quiet = true;
        else if (a == "--module" && i + 1 < argc)
            module = argv[++i];
        else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            usage();
            return 2;
        } else if (database.empty())
            database = a;
        else if (script.empty())
            script = a;
        else {
            usage();
            return 2;
        }
    }
    if (database.empty()) {
        usage();
        return 2;
    }

    try {
        namespace fs = std::filesystem;
        bool make = fresh || !fs::exists(database);
        // Printouts, e-mails and envelopes go beside the database, where a user can open them.
        const fs::path db = fs::absolute(database);
        const fs::path out = db.parent_path() / (db.stem().string() + "-wydruki");
        if (fresh) {
            for (const char* suffix : {"", "-wal", "-shm", ".lock"}) fs::remove(database + suffix);
            fs::remove_all(out);
        }
        Tables::instance().openDatabase(database);
        if (make)
            zbudujPrzykladowaFirme();
        else
            ustawZmiennePrzykladowejFirmy();
        UstawZmiennaPubliczna("KatalogWydrukow", out.string());
    } catch (const std::exception& e) {
        std::cerr << "cannot open the database " << database << ": " << e.what() << "\n";
        return 2;
    }

    void* lib = dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        std::cerr << "cannot load the module " << module << ": " << dlerror() << "\n";
        return 2;
    }
    // The module's class functions first, then the classes of the host's own libraries (choosers,
    // dialogs), which a user of the shell makes the same way.
    auto lookup = [lib](const std::string& name, bool& exported) -> const Klasa* {
        using ClassFunction = const Klasa* (*)();
        auto fn = reinterpret_cast<ClassFunction>(dlsym(lib, name.c_str()));
        if (!fn) {
            const Klasa* k = klasaBiblioteki(name);
            exported = k != nullptr;
            return k;
        }
        exported = true;
        return fn();
    };

    Interpreter interp(std::cout, lookup);
    // The host registers the module through its descriptor at start, as the host application does.
    bool exported = false;
    if (lookup("MABONAMENT", exported)) {
        interp.setPrintWindows(false);
        interp.run("new mAbonament mAbonament", 0);
    }
    interp.setPrintWindows(!quiet);

    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "cannot read " << script << "\n";
            return 2;
        }
    }
    const bool interaktywna = script.empty() && isatty(STDIN_FILENO);
    auto wejscie = interaktywna ? CzytnikLinii::zTerminala()
                                : CzytnikLinii::zeStrumienia(script.empty() ? std::cin : file, nullptr);
    const int wynik = Powloka(interp, *wejscie, std::cout, interaktywna, quiet).uruchom();
    Tables::instance().close();
    return wynik;
}
