# The crash-during-save test at length: thousands of saves killed at random
# moments on each path, instead of the few hundred `make test` runs.
SAVE_TRIALS ?= 5000

.PHONY: save-crash

save-crash: test-build
	@SARVELINA_SAVE_TRIALS=$(SAVE_TRIALS) ctest --test-dir $(BUILD) -R '^SaveCrashTest\.' -V \
	  > $(BUILD)/save-crash.log 2>&1; status=$$?; \
	grep -E 'kills while|Skipped|Failure|tests passed' $(BUILD)/save-crash.log; exit $$status
