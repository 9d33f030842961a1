import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { LazyMotion, domAnimation } from 'framer-motion';
import './index.css';
import RootView from './RootView.jsx';

// The screens' motion elements (`m`) animate their variants with the DOM animation features only:
// nothing on the page drags or animates its layout, and the script starts with less to run.
createRoot(document.getElementById('root')).render(
  <StrictMode>
    <LazyMotion features={domAnimation} strict>
      <RootView />
    </LazyMotion>
  </StrictMode>,
);
