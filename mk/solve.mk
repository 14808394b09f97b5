# sarvelina-solve's test script reads the outputs with Python's csv and json.
PACKAGES += python3
