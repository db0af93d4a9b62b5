# Machine, user and domain information; timers, text utilities and ping.

void
Hello(...)
  PPCODE:
    const tw::quenra::CallFrame frame(aTHX_ cv, ax, items);
    tw::quenra::PerlOutput output(aTHX);
    tw::quenra::machine::Hello(output);
    frame.Finish();
