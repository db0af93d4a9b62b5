# Cluster name and resources.

bool
GetClusterName(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    frame.Outputs({ 0 });
    const tw::quenra::PerlValues perl(aTHX);
    const std::optional<std::string> name = tw::quenra::cluster::GetClusterName();
    if (name)
        perl.SetOutput(ST(0), *name);
    RETVAL = name.has_value();
    frame.Finish();
  OUTPUT:
    RETVAL

bool
GetClusterResources(...)
  CODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    AV* const types = frame.Array(1);
    HV* const resources = frame.Hash(2);
    frame.Outputs({ 3 });
    const tw::quenra::PerlValues perl(aTHX);
    const tw::quenra::cluster::ClusterResources listed
        = tw::quenra::cluster::GetClusterResources(perl.Text(ST(0)), perl.Texts(types));
    perl.StoreRecords(resources, listed.resources);
    perl.SetOutput(ST(3), listed.error);
    RETVAL = listed.complete;
    frame.Finish();
  OUTPUT:
    RETVAL
