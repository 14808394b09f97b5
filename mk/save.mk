# The crash-during-write tests at length: thousands of circuit saves,
# snapshots and plots killed at random moments on each path, instead of the
# few hundred `make test` runs.
SAVE_TRIALS ?= 5000

.PHONY: save-crash

save-crash: test-build
	@SARVELINA_SAVE_TRIALS=$(SAVE_TRIALS) ctest --test-dir $(BUILD) -R '^(SaveCrashTest|WriterCrashTest)\.' -V \
	  > $(BUILD)/save-crash.log 2>&1; status=$$?; \
	grep -E 'kills (of the [a-z]+ )?while|Skipped|Failure|tests passed' $(BUILD)/save-crash.log; exit $$status
