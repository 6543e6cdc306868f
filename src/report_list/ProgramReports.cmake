# The program's reports, in the order the start window offers them: one line per report, naming
# its folder under src/. A report's folder builds mc_<folder> (what runs without windows, defining
# mc::<folder>::unit()) and mc_<folder>_window (defining mc::<folder>::createWindow()); its tests
# and benchmarks, when it has them, live in tests/<folder> and bench/<folder>.
set(MC_PROGRAM_REPORTS
  report_monthly
  report_trial_balance
)
