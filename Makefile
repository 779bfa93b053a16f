# Enveloppe mince autour de CMake : make run | make test | make bench | make deb
BUILD      ?= build
BUILD_SAN  ?= build-sanitize
JOBS       ?= $(shell nproc)

.PHONY: all deps configure build run test test-sanitize bench fuzz fuzz-ci fuzz-construire deb clean

all: build

deps:
	@bash scripts/install-deps

# Options de plus pour la construction (l'intégration continue y met
# -DTESSERA_WERROR=ON).
CMAKE_OPTIONS ?=

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTIONS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/bin/tessera $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Tests du modèle sous AddressSanitizer et UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DTESSERA_SANITIZE=ON -DTESSERA_MODELE_SEUL=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ctest --output-on-failure -j $(JOBS)

bench: build
	@echec=0; for b in $(BUILD)/bin/bench_*; do echo "== $$b"; \
	  $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || echec=1; done; \
	  if [ $$echec = 1 ]; then echo "make bench : au moins un plafond dépassé"; fi; exit $$echec

# Fuzzing des lecteurs de fichiers (libFuzzer, clang), deux cibles à la fois ;
# échoue sur toute trouvaille.
#   make fuzz     recherche : FUZZ_SECONDES secondes par cible, corpus qui grandit
#   make fuzz-ci  intégration continue : trouvailles passées rejouées, puis un
#                 nombre fixe d'exécutions à graine fixe (même réponse à chaque fois)
BUILD_FUZZ    ?= build-fuzz
FUZZ_SECONDES ?= 60
fuzz-construire:
	@bash scripts/install-deps fuzz
	cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSERA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD_FUZZ) -j $(JOBS)

fuzz: fuzz-construire
	bash fuzz/lancer.sh $(BUILD_FUZZ) $(FUZZ_SECONDES)

fuzz-ci: fuzz-construire
	bash fuzz/lancer.sh --ci $(BUILD_FUZZ)

# Paquet Debian tessera_<version>_<architecture>.deb dans $(BUILD), vérifié par
# lintian ; ne construit que le programme et ce qu'il installe.
deb:
	BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/paquet

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
