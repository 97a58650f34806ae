namespace trialsim {}
