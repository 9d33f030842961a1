import { nivelesCriticidad } from '../../lib/vocabulary.js';
import { CampoOpciones, claseCampo } from '../common/FormFields.jsx';
import { categoriasActivo, tiposActivo } from './options.js';

// The fields of the new-asset and the edit form, closed by a read-only date line.
// `campoTipo` is the key the type choice edits: "type" in the new form, "type_" in a record.
export default function CamposActivo({ datos, campoTipo, cambiar, lineaFecha }) {
  return (
    <>
      <input
        type="text"
        placeholder="Nombre"
        required
        value={datos.name ?? ''}
        onChange={cambiar('name')}
        className={claseCampo}
      />
      <CampoOpciones value={datos[campoTipo] ?? ''} onChange={cambiar(campoTipo)} vacia="Tipo" valores={tiposActivo} />
      <CampoOpciones
        value={datos.category ?? ''}
        onChange={cambiar('category')}
        vacia="Categoría"
        valores={categoriasActivo}
      />
      <input
        type="text"
        placeholder="Propietario"
        required
        value={datos.owner ?? ''}
        onChange={cambiar('owner')}
        className={claseCampo}
      />
      <CampoOpciones
        value={datos.criticality ?? ''}
        onChange={cambiar('criticality')}
        vacia="Criticidad"
        valores={nivelesCriticidad}
      />
      <input type="text" disabled readOnly value={lineaFecha} className={`${claseCampo} text-zinc-400`} />
    </>
  );
}
