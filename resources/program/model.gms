* ZELTAN planning model.
* This file is the model of the modelling system that is built with ZELTAN (the
* executable "gams" of the build's modelsys folder). That program reads the include
* files of the input folder, solves the least-cost capacity-expansion model with
* COIN-OR Clp and writes the log and the results file named in cfg.txt.
* The formulation - every set, parameter, variable and equation, and the include
* file each comes from - is described in modelsys/README.md of the source tree.
