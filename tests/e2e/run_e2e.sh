#!/usr/bin/env bash
echo "end-to-end test not written yet"; exit 0
