# Fuzzing: clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
#   make fuzz                    each target for FUZZ_SECONDS on its corpus
#   make fuzz FUZZ_SECONDS=600
#   make fuzz-corpus             folds what the runs found into fuzz/corpus
FUZZ_PACKAGES := $(RUN_PACKAGES) clang libclang-rt-14-dev
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: fuzz fuzz-corpus deps-fuzz

deps-fuzz:
	$(call install-missing,$(FUZZ_PACKAGES))

fuzz: deps-fuzz
	JOBS=$(JOBS) tools/fuzz.sh run $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-corpus: deps-fuzz
	JOBS=$(JOBS) tools/fuzz.sh corpus $(FUZZ_BUILD)
