library(trialsim)
d <- trialsim_design()                 # the default design, by section and key
d$interim_analysis$accrual_rate <- 250
run <- simulate_design(d)              # trialsim-batch run, read from its JSON
run
#> trialsim run: 100 simulations of 750 subjects, 9 analyses, two-sided, seed 666
#>
#>  statistic rho tau power      SE stopping time events subjects
#>          1   0   0  0.77 0.04208         4.625  311.9    725.6
#>          2   1   0  0.47 0.04991         4.655  315.3    725.6
#> (stopping time, events, subjects: averages over the replicates at the statistic's stop)
#>
#> Engine diagnostics:
#>   trialsim-batch run: statistic 1: the mean observed information at the last analysis, 86.37, is 24% above its null variance there, 69.67
oc <- as.data.frame(run)               # the CSV table: a row per statistic and analysis
subset(oc, statistic == 1 & analysis >= 7,
       c(time, rejected_upper, rejected_lower, cumulative_power))
#>   time rejected_upper rejected_lower cumulative_power
#> 7  4.0              0              5             0.14
#> 8  4.5              0              9             0.23
#> 9  5.0              0             54             0.77
s <- sweep_design(d, accrual_rate = c(200, 250, 300))
s[s$statistic == 1, c("accrual_rate", "sample_size", "power", "power_se")]
#>   accrual_rate sample_size power   power_se
#> 1          200         600  0.67 0.04702127
#> 3          250         750  0.77 0.04208325
#> 5          300         900  0.85 0.03570714
group_boundaries(0.05, info = 1:5, use_function = "obf")
#>   analysis information fraction cumulative_error boundary
#> 1        1           1      0.2     1.172638e-05 4.383430
#> 2        2           2      0.4     1.941907e-03 3.099751
#> 3        3           3      0.6     1.139640e-02 2.553375
#> 4        4           4      0.8     2.842958e-02 2.253831
#> 5        5           5      1.0     5.000000e-02 2.063501
d$interim_analysis$type1_error <- 1
tryCatch(simulate_design(d), trialsim_bad_input = function(e) e$reason)
#> [1] "[interim_analysis] type1_error: Entries are NOT valid. (type I error must be below 1)"
