// Start page used until the real page is built: proves the bridge works end to end.
const estado = document.getElementById('estado');
const lista = document.getElementById('controles');

async function mostrar() {
  try {
    const version = await window.__CORVANTIS__.invoke('plugin:app|version', {});
    const controles = await window.__CORVANTIS__.invoke('obtener_controles_por_tipo', {
      threatType: 'Técnica',
    });
    estado.textContent = `Versión ${version}: ${controles.length} controles técnicos en el catálogo`;
    for (const control of controles) {
      const item = document.createElement('li');
      item.textContent = control.name;
      lista.appendChild(item);
    }
  } catch (error) {
    estado.textContent = `Error: ${error}`;
  }
}

mostrar();
